#include "core/services/UruchomICzekaj.h"

#include "platform/win/RunAndWait.h"

int UruchomICzekaj(const QString& program, const QStringList& argumenty, const QString& katalog)
{
    // Too long a line is refused rather than cut, which could start another program.
    constexpr qsizetype maksDlugosc = 512;
    qsizetype dlugosc = program.size();
    for (const QString& argument : argumenty)
        dlugosc += 1 + argument.size();
    if (dlugosc > maksDlugosc || katalog.size() > maksDlugosc)
        return -1;
    return win::runAndWait(program, argumenty, katalog);
}
