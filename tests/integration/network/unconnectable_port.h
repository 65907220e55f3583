#pragma once

// The silent port moved to the test support, where every test program can use it.
#include "tests/support/unconnectable_port.h"
