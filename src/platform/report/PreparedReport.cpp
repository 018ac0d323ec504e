/*
 * Stores a finished report's pages in memory, searches their text and moves them to and from a
 * binary file. The file holds a header (magic number, version, page count), then for each page its
 * size, its item count and the items' fields in a fixed order. save and load must keep that order
 * identical, because the stream carries no field names. find walks the same pages and items by
 * index, and its result can be passed back in to continue the search.
 */
#include "PreparedReport.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace report {

namespace {

const quint32 kMagic = 0x54525057;   // "TRPW": a saved printout
// load accepts exactly this number, so a change to the fields written below needs a new one;
// otherwise files with the old layout would be read with shifted fields.
const quint32 kVersion = 1;

QDataStream& operator<<(QDataStream& s, const FontSpec& f)
{
    return s << f.family << f.size << f.bold << f.italic << f.underline << f.strikeOut;
}
QDataStream& operator>>(QDataStream& s, FontSpec& f)
{
    return s >> f.family >> f.size >> f.bold >> f.italic >> f.underline >> f.strikeOut;
}

} // namespace

FoundText PreparedReport::find(const QString& text, const FoundText& after) const
{
    if (text.isEmpty())
        return {};
    // Resumes one item past the last hit: after {2, 5} the search starts at page 2, item 6. When a
    // page runs out, the loop's step resets the item to 0 for the next page.
    int page = after.isValid() ? after.page : 0;
    int item = after.isValid() ? after.item + 1 : 0;
    for (; page < pageCount(); ++page, item = 0) {
        const auto& items = m_pages[size_t(page)].items;
        // Wrapped lines are joined with a blank first, so a phrase that was broken across two
        // lines is still found.
        for (; item < int(items.size()); ++item)
            if (items[size_t(item)].kind == ObjectKind::Text &&
                QString(items[size_t(item)].text).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(text, Qt::CaseInsensitive))
                return {page, item};
    }
    return {};
}

bool PreparedReport::save(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_0);
    s << kMagic << kVersion << quint32(m_pages.size());
    for (const PreparedPage& page : m_pages) {
        s << page.size << quint32(page.items.size());
        for (const Primitive& p : page.items) {
            // Kind and alignments go out as plain numbers, so renumbering those enumerators would
            // change the meaning of files already saved.
            s << qint32(p.kind) << p.rect << p.text << p.font << qint32(p.align) << qint32(p.valign) << p.lineHeight
              << qint32(p.frame) << p.frameWidth << p.color << p.fill << qint32(p.bandLine) << p.dataLine;
            // The flag tells load whether an image follows; null pictures take no more space than
            // this.
            s << !p.picture.isNull();
            if (!p.picture.isNull())
                s << p.picture;
        }
    }
    // QSaveFile replaces the target at commit. If the stream has failed, commit is skipped and an
    // earlier file at this path stays as it was.
    if (s.status() != QDataStream::Ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool PreparedReport::load(const QString& path, QString* error)
{
    auto failed = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, pages = 0;
    s >> magic >> version >> pages;
    if (magic != kMagic || version != kVersion)
        return failed(QStringLiteral("To nie jest zapisany wydruk: %1").arg(path));
    std::vector<PreparedPage> loaded;
    // The counts come from the file, so both loops also watch the stream's status: a truncated
    // file ends them at the first failed read instead of running on to the stated count.
    for (quint32 i = 0; i < pages && s.status() == QDataStream::Ok; ++i) {
        PreparedPage page;
        quint32 count = 0;
        s >> page.size >> count;
        for (quint32 j = 0; j < count && s.status() == QDataStream::Ok; ++j) {
            Primitive p;
            qint32 kind = 0, align = 0, valign = 0, frame = 0, bandLine = 0;
            bool hasPicture = false;
            s >> kind >> p.rect >> p.text >> p.font >> align >> valign >> p.lineHeight >> frame >> p.frameWidth >> p.color
              >> p.fill >> bandLine >> p.dataLine >> hasPicture;
            if (hasPicture)
                s >> p.picture;
            p.kind = ObjectKind(kind);
            p.align = HAlign(align);
            p.valign = VAlign(valign);
            p.frame = frame;
            p.bandLine = bandLine;
            page.items.push_back(std::move(p));
        }
        loaded.push_back(std::move(page));
    }
    if (s.status() != QDataStream::Ok)
        return failed(QStringLiteral("Uszkodzony plik wydruku: %1").arg(path));
    // Reached after a complete read, so a failed load leaves the present pages unchanged.
    m_pages = std::move(loaded);
    return true;
}

} // namespace report
