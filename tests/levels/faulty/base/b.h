#pragma once

#include "base/b.h"
#include "peer/p.h"
#include "top/t.h"
