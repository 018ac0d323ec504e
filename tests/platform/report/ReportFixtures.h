/*
 * Builds in-memory tables and template text to feed to the report engine. tableOf turns short
 * hand-written lists into a table. makeBudgetFixture computes its figures from the row number
 * alone, with nothing random, so two calls with the same arguments give equal data; it fills the
 * detail table and the table of chapter sums in one pass and keeps the grand totals beside them
 * for comparison. Both leave their tables on the first row and hand over ownership.
 * exampleTemplate cuts a template out of a Markdown text.
 */
#pragma once
// Data of the report tests and benchmark: chapter sums (frSumD) over paragraph rows (frD).

#include "platform/db/datasets/MemTable.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A table of the given rows, written as texts: every field is a text of 40, except those named in
// `numbers`, which are numbers. It stands on its first row.
inline std::unique_ptr<db::MemTable> tableOf(const QStringList& fields, const QList<QStringList>& rows,
                                             const QStringList& numbers = {})
{
    auto t = std::make_unique<db::MemTable>();
    for (const QString& f : fields)
        if (numbers.contains(f))
            t->AddField(f, db::FieldType::Float);
        else
            t->AddField(f, db::FieldType::String, 40);
    t->CreateTable();
    for (const QStringList& row : rows) {
        t->Append();
        // A row must have a value for every field, in the order of `fields`; at() does not fill in
        // missing ones. Number fields get their value as text here too.
        for (int i = 0; i < fields.size(); ++i)
            t->FieldByName(fields.at(i)).SetAsString(row.at(i));
        t->Post();
    }
    t->First();
    return t;
}

struct BudgetFixture {
    std::unique_ptr<db::MemTable> sums = std::make_unique<db::MemTable>();
    std::unique_ptr<db::MemTable> rows = std::make_unique<db::MemTable>();
    double totalPlan = 0;
    double totalDone = 0;
    int sections = 0;
    int chapters = 0;
};

inline BudgetFixture makeBudgetFixture(int rowCount, int paragraphsPerChapter = 10, int chaptersPerSection = 10)
{
    static const char* names[] = {"Wynagrodzenia osobowe pracowników", "Składki na ubezpieczenia społeczne",
                                  "Zakup materiałów i wyposażenia", "Zakup usług remontowych",
                                  "Różne opłaty i składki, w tym opłaty za gospodarowanie odpadami komunalnymi",
                                  "Podróże służbowe krajowe", "Zakup energii", "Odpis na zakładowy fundusz świadczeń socjalnych"};
    BudgetFixture f;
    for (db::MemTable* t : {f.sums.get(), f.rows.get()}) {
        t->AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
        t->AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
        t->AddField(QStringLiteral("PAR"), db::FieldType::String, 4);
        t->AddField(QStringLiteral("NAZWA"), db::FieldType::String, 200);
        t->AddField(QStringLiteral("PLAN"), db::FieldType::Float);
        t->AddField(QStringLiteral("WYKONANIE"), db::FieldType::Float);
        t->CreateTable();
    }
    // Rounded up, so the last chapter may be short: 25 rows at 10 a chapter give (25 + 9) / 10 = 3
    // chapters of 10, 10 and 5 rows. With 0 rows both tables stay empty. Both group sizes must be
    // above 0, since they divide.
    const int chapters = (rowCount + paragraphsPerChapter - 1) / paragraphsPerChapter;
    int row = 0;
    for (int c = 0; c < chapters; ++c) {
        const QString dzial = QString::number(600 + (c / chaptersPerSection) * 10);
        // Chapter 12 at 10 a section: the section is 600 + 1 * 10 = 610, the number in it 12 % 10
        // + 1 = 3, which gives 61003.
        const QString rozdzial = dzial + QStringLiteral("%1").arg(c % chaptersPerSection + 1, 2, 10, QLatin1Char('0'));
        double plan = 0, done = 0;
        for (int p = 0; p < paragraphsPerChapter && row < rowCount; ++p, ++row) {
            // Row 1 gets 1000 + 37 * 12.25 = 1453.25. Plans are multiples of 1/4 and three
            // quarters of them multiples of 1/16, which a double holds exactly, so the totals do
            // not depend on the order of adding.
            const double pl = 1000 + (row * 37 % 5000) * 12.25;
            const double wy = row % 7 == 0 ? 0 : pl * 0.75;
            f.rows->Append();
            f.rows->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
            f.rows->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
            f.rows->FieldByName(QStringLiteral("PAR")).SetAsString(QString::number(4010 + p * 10));
            f.rows->FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(names[row % 8]));
            f.rows->FieldByName(QStringLiteral("PLAN")).SetAsFloat(pl);
            f.rows->FieldByName(QStringLiteral("WYKONANIE")).SetAsFloat(wy);
            f.rows->Post();
            plan += pl;
            done += wy;
        }
        // PAR is not set here: a sum row stands for the whole chapter.
        f.sums->Append();
        f.sums->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        f.sums->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
        f.sums->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Razem"));
        f.sums->FieldByName(QStringLiteral("PLAN")).SetAsFloat(plan);
        f.sums->FieldByName(QStringLiteral("WYKONANIE")).SetAsFloat(done);
        f.sums->Post();
        f.totalPlan += plan;
        f.totalDone += done;
    }
    f.chapters = chapters;
    f.sections = (chapters + chaptersPerSection - 1) / chaptersPerSection;
    f.sums->First();
    f.rows->First();
    return f;
}

// The complete example of the engine's README: the two-level template.
inline QString exampleTemplate(const QString& readmePath)
{
    QFile file(readmePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // Takes the first xml block; the 7 is the length of its opening line with the line break. A
    // missing opening or closing fence gives an empty string, like a file that cannot be opened.
    const qsizetype start = text.indexOf(QLatin1String("```xml\n"));
    const qsizetype end = text.indexOf(QLatin1String("```"), start + 7);
    return start < 0 || end < 0 ? QString() : text.mid(start + 7, end - start - 7);
}
