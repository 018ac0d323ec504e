// A typical row rule (five fields of the current row read, two sums compared, the result text
// built) called through the interpreter 200,000 times, beside the same rule in C++ (goal: at most 3
// times as long); seven rounds, the side that goes first alternating, the best of each kept.

#include "BenchPomiar.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/script/HostBridge.h"
#include "platform/script/Interpreter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int calls = 200000;
constexpr int rowCount = 1000;

const char* fields[] = {"R1", "R2", "R3", "R4", "R5"};

QString native(db::DataSet& rows)
{
    const double r1 = rows.FieldByName(QStringLiteral("R1")).AsFloat();
    const double r2 = rows.FieldByName(QStringLiteral("R2")).AsFloat();
    const double r3 = rows.FieldByName(QStringLiteral("R3")).AsFloat();
    const double r4 = rows.FieldByName(QStringLiteral("R4")).AsFloat();
    const double r5 = rows.FieldByName(QStringLiteral("R5")).AsFloat();
    const double left = r1 + r2;
    const double right = r3 + r4 + r5;
    if (left <= right) return QString();
    return script::floatToStr(left) + QLatin1Char('#') + script::floatToStr(right) + QStringLiteral("#<=#RIO");
}

const char* source = R"(
function Z_SUMA(s: String): String;
var lewa, prawa: Double;
begin
  Result := '';
  with DataModule1QV.Z2.DataSet do begin
    lewa := FieldByName('R1').AsFloat + FieldByName('R2').AsFloat;
    prawa := FieldByName('R3').AsFloat + FieldByName('R4').AsFloat + FieldByName('R5').AsFloat;
  end;
  if lewa > prawa then
    Result := FloatToStr(lewa) + '#' + FloatToStr(prawa) + '#<=#RIO';
end;
)";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::MemTable rows;
    for (const char* f : fields) rows.AddField(QLatin1String(f), db::FieldType::Float);
    rows.CreateTable();
    for (int i = 0; i < rowCount; ++i) {
        rows.Append();
        for (int k = 0; k < 5; ++k) rows.FieldByName(QLatin1String(fields[k])).SetAsFloat((i * 7 + k * 13) % 100);
        rows.Post();
    }

    auto module = std::make_shared<script::ObjectGroup>(QStringLiteral("TDataModule1QV"));
    module->Add(QStringLiteral("Z2"), std::make_shared<script::DataSourceObject>(&rows));
    script::Interpreter in;
    in.RegisterObject(QStringLiteral("DataModule1QV"), module);
    in.LoadSource(QString::fromLatin1(source), QStringLiteral("definicjaQV.pas"));
    in.Compile();
    const script::Args args{script::Value(QStringLiteral(" "))};

    // Both walk the rows the same way and must give the same answers; seven rounds, the side that
    // goes first alternating, the best of each side kept (a virtual machine's speed can change from
    // one run to the next: with more runs both sides more likely meet its faster state).
    qint64 nativeErrors = 0, scriptErrors = 0;
    double nativeMs = 1e18, scriptMs = 1e18;
    const auto runNative = [&] {
        nativeErrors = 0;
        rows.First();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < calls; ++i) {
            if (native(rows).size() > 1) ++nativeErrors;
            rows.Next();
            if (rows.Eof()) rows.First();
        }
        nativeMs = std::min(nativeMs, double(t.nsecsElapsed()) / 1e6);
    };
    const auto runScript = [&] {
        scriptErrors = 0;
        rows.First();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < calls; ++i) {
            if (in.Call(QStringLiteral("Z_SUMA"), args).toString().size() > 1) ++scriptErrors;
            rows.Next();
            if (rows.Eof()) rows.First();
        }
        scriptMs = std::min(scriptMs, double(t.nsecsElapsed()) / 1e6);
    };
    constexpr int runs = 7;
    bench_pomiar::NaPrzemian(runs, runNative, runScript);

    std::printf("row function, %d calls over %d rows, best of %d\n", calls, rowCount, runs);
    std::printf("  C++:    %8.1f ms (%lld errors)\n", nativeMs, static_cast<long long>(nativeErrors));
    std::printf("  script: %8.1f ms (%lld errors)\n", scriptMs, static_cast<long long>(scriptErrors));
    std::printf("  script/C++ ratio %.2f %s\n", scriptMs / nativeMs, bench_pomiar::CelIlorazu(scriptMs / nativeMs, "at most 3").constData());
    return nativeErrors == scriptErrors ? 0 : 1;
}
