#include "side/s.h"
