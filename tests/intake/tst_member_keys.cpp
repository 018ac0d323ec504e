// The keys the readers match a member's rows by (a unit's, a header's, a report's remarks): two
// rows share one only when every field's text is the same, whatever characters the texts hold.

#include "TestMain.h"

#include "intake/import/dtmUnArchQVCzytnikiWspolne.h"
#include "platform/dbf/Dbf.h"

#include <QTemporaryDir>
#include <QTest>

class TestMemberKeys : public QObject {
    Q_OBJECT

private slots:
    void rowsShareAKeyOnlyByEveryField()
    {
        QTemporaryDir dir;
        const QString plik = dir.filePath(QStringLiteral("UWAGI.DBF"));
        const QString sep = QString(QChar(0x1F));
        dbf::Writer writer(plik, {{"ROK", 'C', 6}, {"KWARTAL", 'C', 6}, {"TYPSPR", 'C', 8}});
        // Joined with 0x1F, the first three rows would read as one "2026", "1", "2", "RB27S".
        writer.append({QStringLiteral("2026"), QStringLiteral("1") + sep + QStringLiteral("2"), QStringLiteral("RB27S")});
        writer.append({QStringLiteral("2026") + sep + QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("RB27S")});
        writer.append({QStringLiteral("2026"), QStringLiteral("1"), QStringLiteral("2") + sep + QStringLiteral("RB27S")});
        writer.append({QStringLiteral("2026"), QStringLiteral("1") + sep + QStringLiteral("2"), QStringLiteral("RB27S")});
        writer.commit();

        const czytniki::Czlon czlon(plik);
        const QHash<QString, QList<int>> grupy = czlon.Grupy({QStringLiteral("ROK"), QStringLiteral("KWARTAL"), QStringLiteral("TYPSPR")});
        QCOMPARE(grupy.size(), 3);
        const std::vector<int> pola = czlon.Pola({QStringLiteral("ROK"), QStringLiteral("KWARTAL"), QStringLiteral("TYPSPR")});
        QCOMPARE(grupy.value(czlon.Klucz(0, pola)), (QList<int>{0, 3}));
        // A key of fewer fields and further texts is the key of all of them: a report's remarks
        // are found by its header's fields and its type.
        const std::vector<int> bezTypu = czlon.Pola({QStringLiteral("ROK"), QStringLiteral("KWARTAL")});
        QCOMPARE(czlon.Klucz(3, bezTypu, {QStringLiteral("RB27S")}), czlon.Klucz(0, pola));
        QCOMPARE(grupy.value(czlon.Klucz(1, bezTypu, {QStringLiteral("RB27S")})), QList<int>{1});
    }
};

TERAVO_TEST_MAIN(TestMemberKeys, Core);
#include "tst_member_keys.moc"
