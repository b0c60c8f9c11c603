#include "render/GraAttribute.h"
