#include <vector>

#include "base/b.h"
#include "local.h"
