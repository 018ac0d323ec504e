#include "TestDatabases.h"
