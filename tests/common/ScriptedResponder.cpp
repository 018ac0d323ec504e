#include "ScriptedResponder.h"
