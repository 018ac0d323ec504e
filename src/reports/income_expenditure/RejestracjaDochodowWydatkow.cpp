#include "RejestracjaDochodowWydatkow.h"

void ZarejestrujDochodyWydatki()
{
}
