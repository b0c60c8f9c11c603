// Fixture writers for Jw_cad files live here.
#include "formats/JwwTypes.h"
