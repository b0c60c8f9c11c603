#include "formats/JwwTypes.h"
