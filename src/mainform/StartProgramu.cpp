#include "StartProgramu.h"
