/*
 * Plays a spreadsheet program in memory: clients send bracketed command texts, and the workbooks
 * these name are loaded, edited and saved through Workbook and Sheet. execute() cuts a text into
 * commands with parseCommand() and hands them to run(), which works on the book current() finds
 * through m_active. poke() and request() reach the first selected cell without a command. start()
 * and running() share one session; the notation and the opener sit beside it in function statics,
 * so they outlast a session. Refusals go through refuse(), which keeps the reason for lastError().
 */
#include "platform/xlsx/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace xlsx {

namespace {

// This static and the two after it are built on first use, so code that runs during static
// initialisation can reach them whatever the link order. The returned reference lets start() and
// the setters replace the value in place.
std::shared_ptr<Session>& sharedSession()
{
    static std::shared_ptr<Session> session;
    return session;
}

Notation& startNotation()
{
    static Notation notation = Notation::W1K1;
    return notation;
}

Session::Opener& desktopOpener()
{
    static Session::Opener opener;
    return opener;
}

// "[NAME(a,"b")]" → name and arguments; texts in quotes with doubled quotes inside.
bool parseCommand(const QString& text, qsizetype& at, QString& name, QStringList& args)
{
    // The position is input and output: on success it stands just past the closing bracket, which
    // is how execute() walks through several commands in one text.
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at >= text.size() || text.at(at) != u'[')
        return false;
    ++at;
    const qsizetype open = text.indexOf(u'(', at);
    if (open < 0)
        return false;
    // Upper case here makes command names case-insensitive, since run() compares them with
    // capitals only.
    name = text.mid(at, open - at).trimmed().toUpper();
    at = open + 1;
    args.clear();
    QString current;
    // Set once a quoted piece has closed in the current argument. It tells an empty quoted text
    // from nothing at all: [FORMULA("")] carries one empty argument, [QUIT()] carries none.
    bool any = false;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == u'"') {
            ++at;
            while (true) {
                if (at >= text.size())
                    return false;
                // A doubled quote stands for one quote and keeps the text open, so "a""b" reads as
                // a"b; a single one closes it.
                if (text.at(at) == u'"') {
                    if (at + 1 < text.size() && text.at(at + 1) == u'"') {
                        current += u'"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                current += text.at(at++);
            }
            any = true;
        } else if (c == u',') {
            args.append(current.trimmed().isEmpty() && !any ? QString() : current);
            current.clear();
            any = false;
            ++at;
        } else if (c == u')') {
            // With no earlier comma, blank space between the parentheses adds no argument. After a
            // comma it does: [X(1,)] gives two, the second empty. Quoted text keeps its outer
            // spaces here, bare text loses them.
            if (any || !current.trimmed().isEmpty() || !args.isEmpty())
                args.append(any ? current : current.trimmed());
            ++at;
            while (at < text.size() && text.at(at).isSpace())
                ++at;
            if (at >= text.size() || text.at(at) != u']')
                return false;
            ++at;
            return !name.isEmpty();
        } else {
            if (!any)
                current += c;
            else if (!c.isSpace())
                return false; // text after a closing quote
            ++at;
        }
    }
    return false;
}

bool isTrue(const QString& arg)
{
    // PRAWDA is the Polish form of TRUE. Anything else, a missing argument included, counts as
    // false.
    return arg.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
        || arg.trimmed().compare(QLatin1String("PRAWDA"), Qt::CaseInsensitive) == 0;
}

// A typed number: "12", "-3.5", "1,25" (a comma as the decimal separator), "1E3".
bool typedNumber(const QString& text, double& value)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return false;
    bool ok = false;
    value = QString(t).replace(u',', u'.').toDouble(&ok);
    return ok;
}

// A workbook's name from its file: the file name with or without its extension.
QString fileName(const QString& path)
{
    QString name = path;
    name.replace(u'\\', u'/');
    // Without a slash lastIndexOf() gives -1, so mid(0) returns the whole name.
    return name.mid(name.lastIndexOf(u'/') + 1);
}

QString baseName(const QString& path)
{
    const QString name = fileName(path);
    // Only the last extension goes: "a.b.xlsx" gives "a.b". A dot in first place is kept as part
    // of the name, so the base is not empty for a name like ".xlsx".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

// The file, found also when only the case of its name differs (names written on the desktop
// where the case does not count).
QString existingFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    // Only the file name is compared without case; the folder must exist as spelled. If nothing
    // matches, the path goes back unchanged and the caller's load reports the failure.
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return path;
}

} // namespace

Session::Session(Notation notation) : m_notation(notation) {}

Session::~Session() = default;

std::shared_ptr<Session> Session::running()
{
    // A session that has quit stays in the static until the next start(), so its running flag has
    // to be checked as well as the pointer.
    const auto& session = sharedSession();
    return session && session->isRunning() ? session : nullptr;
}

std::shared_ptr<Session> Session::start()
{
    if (auto session = running())
        return session;
    // Replacing the pointer does not destroy a stopped session that a client still holds. The
    // notation is fixed at this moment; a later setDefaultNotation() affects only sessions started
    // afterwards.
    sharedSession() = std::make_shared<Session>(startNotation());
    return sharedSession();
}

void Session::setDefaultNotation(Notation notation)
{
    startNotation() = notation;
}

Notation Session::defaultNotation()
{
    return startNotation();
}

void Session::setOpener(Opener opener)
{
    desktopOpener() = std::move(opener);
}

bool Session::hasOpener()
{
    return bool(desktopOpener());
}

QChar Session::rowLetter() const
{
    // W and K are the row and column letters of the Polish notation, R and C those of the English
    // one.
    return m_notation == Notation::R1C1 ? u'R' : u'W';
}

QChar Session::colLetter() const
{
    return m_notation == Notation::R1C1 ? u'C' : u'K';
}

Session::Book* Session::current()
{
    // The pointer leads into m_books, so it must not be used after a book is added or removed. An
    // index of -1 means that no workbook is open.
    return m_active >= 0 && m_active < m_books.size() ? &m_books[m_active] : nullptr;
}

const Session::Book* Session::current() const
{
    return m_active >= 0 && m_active < m_books.size() ? &m_books[m_active] : nullptr;
}

bool Session::refuse(const QString& why)
{
    // The constant false lets callers record the reason and leave in one return statement.
    m_lastError = why;
    return false;
}

bool Session::execute(const QString& commands)
{
    m_lastError.clear();
    // Logged before the running check, so commandLog() also shows texts that are refused.
    m_log.append(commands);
    if (!m_running)
        return refuse(QStringLiteral("Program zakończył pracę."));
    qsizetype at = 0;
    bool any = false;
    while (true) {
        while (at < commands.size() && commands.at(at).isSpace())
            ++at;
        if (at >= commands.size())
            break;
        QString name;
        QStringList args;
        // Commands are parsed one at a time, so those before a malformed or refused one have
        // already taken effect and are not undone.
        if (!parseCommand(commands, at, name, args))
            return refuse(QStringLiteral("Nieprawidłowe polecenie: ") + commands);
        if (!run(name, args))
            return false;
        any = true;
        // After QUIT the rest of the text is dropped without being parsed, and the call still
        // succeeds.
        if (!m_running)
            break;
    }
    return any || refuse(QStringLiteral("Puste polecenie."));
}

bool Session::parseRange(const QString& text, CellPos& first, CellPos& last) const
{
    // A single address is a range of one cell. More than one colon is refused.
    const QStringList ends = text.split(u':');
    if (ends.size() > 2)
        return false;
    first = parseRowCol(ends.first(), rowLetter(), colLetter());
    last = ends.size() == 2 ? parseRowCol(ends.last(), rowLetter(), colLetter()) : first;
    if (!first.isValid() || !last.isValid())
        return false;
    // Rows and columns are ordered separately, so any two opposite corners will do: W5K1:W2K3
    // becomes W2K1 to W5K3. The loops in run() rely on first not lying beyond last.
    if (last.row < first.row)
        std::swap(first.row, last.row);
    if (last.col < first.col)
        std::swap(first.col, last.col);
    return true;
}

int Session::nextNumber(const QString& base) const
{
    // The highest number among open books whose name is the base followed by digits alone;
    // "Report2.xlsx" does not count for "Report", because ".xlsx" spoils the conversion.
    int highest = 0;
    for (const Book& b : m_books) {
        if (!b.name.startsWith(base, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = b.name.mid(base.size()).toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    // Earlier uses of the base count too, so closing a book does not free its number. With Report3
    // open and the base used once, the result is max(3, 1) + 1 = 4.
    int counter = 0;
    for (const QString& used : m_numbered)
        if (used.compare(base, Qt::CaseInsensitive) == 0)
            ++counter;
    return std::max(highest, counter) + 1;
}

void Session::writeTyped(Sheet& sheet, CellPos pos, const QString& text)
{
    // The order of the tests matters. The leading = or apostrophe is a marker and is not stored,
    // and the apostrophe is tested before numbers so that '0970 stays the text 0970 instead of
    // becoming 970.
    double number = 0;
    if (text.isEmpty())
        sheet.clearValue(pos.row, pos.col);
    else if (text.startsWith(u'='))
        sheet.setFormula(pos.row, pos.col, text.mid(1));
    else if (text.startsWith(u'\''))
        sheet.setText(pos.row, pos.col, text.mid(1));
    else if (typedNumber(text, number))
        sheet.setNumber(pos.row, pos.col, number);
    else
        sheet.setText(pos.row, pos.col, text);
}

bool Session::run(const QString& name, const QStringList& args)
{
    const QString arg = args.value(0);
    Book* book = current();
    // Captures the pointer by reference, so WORKBOOK.SELECT can switch to another book first and
    // then have the new one checked.
    auto needBook = [&]() { return book ? true : refuse(QStringLiteral("Brak otwartego skoroszytu.")); };

    if (name == QLatin1String("NEW") || name == QLatin1String("OPEN")) {
        const bool asNew = name == QLatin1String("NEW");
        if (arg.isEmpty())
            return refuse(QStringLiteral("Brak nazwy pliku."));
        // Backslashes become slashes first, so that paths written in the Windows manner split into
        // folder and file name.
        const QString path = existingFile(QString(arg).replace(u'\\', u'/'));
        Book opened;
        if (asNew) {
            const QString base = baseName(path);
            // The number is taken before the base is recorded, so the first NEW from "Report.xlt"
            // is named Report1. Its path stays empty, which makes CLOSE(TRUE) refuse until SAVE.AS
            // has given it a file.
            opened.name = base + QString::number(nextNumber(base));
            m_numbered.append(base);
        } else {
            opened.name = fileName(path);
            // Books are looked up by name without regard to case, so two opened files may not
            // share one, even from different folders.
            for (const Book& b : m_books)
                if (b.name.compare(opened.name, Qt::CaseInsensitive) == 0)
                    return refuse(QStringLiteral("Skoroszyt \"%1\" jest już otwarty.").arg(opened.name));
            opened.path = path;
        }
        QString error;
        // Loading goes into a local book, so a failed load leaves the open books and the active
        // one as they were.
        if (!opened.workbook.load(path, &error))
            return refuse(error);
        if (opened.workbook.sheetCount() == 0)
            return refuse(QStringLiteral("Skoroszyt \"%1\" nie zawiera arkuszy.").arg(fileName(path)));
        m_books.append(opened);
        m_active = int(m_books.size()) - 1;
        return true;
    }
    if (name == QLatin1String("CLOSE")) {
        if (!needBook())
            return false;
        if (isTrue(arg)) {
            if (book->path.isEmpty())
                return refuse(QStringLiteral("Skoroszyt \"%1\" nie ma jeszcze pliku.").arg(book->name));
            QString error;
            // A failed save returns before the removal below, so the book stays open with its
            // changes.
            if (!book->workbook.save(book->path, &error))
                return refuse(error);
            // Each path is listed once however often it is saved, because quit() hands on every
            // entry.
            if (!m_saved.contains(book->path))
                m_saved.append(book->path);
        }
        m_books.removeAt(m_active);
        // The book last in the list becomes active. When none is left this gives -1, which
        // current() reads as no workbook.
        m_active = int(m_books.size()) - 1;
        return true;
    }
    if (name == QLatin1String("SAVE.AS")) {
        if (!needBook())
            return false;
        if (arg.isEmpty())
            return refuse(QStringLiteral("Brak nazwy pliku."));
        const QString path = QString(arg).replace(u'\\', u'/');
        // The active book is left out of the check, so saving it again under its own name is
        // allowed.
        for (int i = 0; i < m_books.size(); ++i)
            if (i != m_active && m_books[i].name.compare(fileName(path), Qt::CaseInsensitive) == 0)
                return refuse(QStringLiteral("Skoroszyt \"%1\" jest otwarty.").arg(fileName(path)));
        QString error;
        if (!book->workbook.save(path, &error))
            return refuse(error);
        // Path and name change only once the file is written; from here on the book is addressed
        // by its new file name.
        book->path = path;
        book->name = fileName(path);
        if (!m_saved.contains(path))
            m_saved.append(path);
        return true;
    }
    if (name == QLatin1String("WORKBOOK.DELETE")) {
        if (!needBook())
            return false;
        const int index = book->workbook.indexOf(arg);
        if (index < 0)
            return refuse(QStringLiteral("Brak arkusza \"%1\".").arg(arg));
        if (book->workbook.sheetCount() == 1)
            return refuse(QStringLiteral("Skoroszyt musi zawierać co najmniej jeden arkusz."));
        // Removing a sheet shifts the indexes after it, so the active sheet is remembered by name
        // and looked up again. If it was the one removed, the first sheet becomes active.
        const QString active = book->workbook.sheet(book->sheet).name();
        book->workbook.removeSheet(index);
        book->sheet = std::max(0, book->workbook.indexOf(active));
        return true;
    }
    if (name == QLatin1String("WORKBOOK.SELECT") || name == QLatin1String("WORKBOOK.ACTIVATE")) {
        QString sheetName = arg;
        // Splits "[Report1]Data" into book Report1 and sheet Data. A name without the bracketed
        // part refers to the active book.
        static const QRegularExpression qualified(QStringLiteral("^\\[([^\\]]+)\\](.+)$"));
        const auto m = qualified.match(arg);
        if (m.hasMatch()) {
            int found = -1;
            for (int i = 0; i < m_books.size(); ++i)
                if (m_books[i].name.compare(m.captured(1), Qt::CaseInsensitive) == 0)
                    found = i;
            if (found < 0)
                return refuse(QStringLiteral("Brak skoroszytu \"%1\".").arg(m.captured(1)));
            m_active = found;
            book = current();
            sheetName = m.captured(2);
        }
        if (!needBook())
            return false;
        const int index = book->workbook.indexOf(sheetName);
        if (index < 0)
            return refuse(QStringLiteral("Brak arkusza \"%1\".").arg(sheetName));
        book->sheet = index;
        return true;
    }
    if (name == QLatin1String("ACTIVATE")) {
        for (int i = 0; i < m_books.size(); ++i)
            if (m_books[i].name.compare(arg, Qt::CaseInsensitive) == 0) {
                m_active = i;
                return true;
            }
        return refuse(QStringLiteral("Brak skoroszytu \"%1\".").arg(arg));
    }
    if (name == QLatin1String("FORMULA")) {
        if (!needBook())
            return false;
        // Without an address the text goes to the first cell of the selection. With one it goes
        // there, and the selection does not move.
        CellPos pos = book->first;
        if (args.size() > 1) {
            pos = parseRowCol(args.at(1), rowLetter(), colLetter());
            if (!pos.isValid())
                return refuse(QStringLiteral("Nieprawidłowy adres komórki: ") + args.at(1));
        }
        writeTyped(book->workbook.sheet(book->sheet), pos, arg);
        return true;
    }
    if (name == QLatin1String("FORMULA.GOTO") || name == QLatin1String("SELECT")) {
        if (!needBook())
            return false;
        CellPos first;
        CellPos last;
        if (!parseRange(arg, first, last))
            return refuse(QStringLiteral("Nieprawidłowy adres komórki: ") + arg);
        book->first = first;
        book->last = last;
        return true;
    }
    if (name == QLatin1String("COPY")) {
        if (!needBook())
            return false;
        // Without an argument the current selection is copied; with one, that range is copied and
        // the selection stays.
        CellPos first = book->first;
        CellPos last = book->last;
        if (!arg.isEmpty() && !parseRange(arg, first, last))
            return refuse(QStringLiteral("Nieprawidłowy adres komórki: ") + arg);
        const Sheet& sheet = book->workbook.sheet(book->sheet);
        m_clipboard = Clipboard();
        m_clipboard.filled = true;
        m_clipboard.origin = first;
        // Both ends belong to the range: rows 2 to 4 give 4 - 2 + 1 = 3. The cells are copied by
        // value, blanks included, so the list holds exactly rows times cols entries and later
        // edits to the source do not reach it.
        m_clipboard.rows = last.row - first.row + 1;
        m_clipboard.cols = last.col - first.col + 1;
        for (int r = first.row; r <= last.row; ++r)
            for (int c = first.col; c <= last.col; ++c)
                m_clipboard.cells.append(sheet.cell(r, c));
        return true;
    }
    if (name == QLatin1String("PASTE")) {
        if (!needBook())
            return false;
        if (!m_clipboard.filled)
            return refuse(QStringLiteral("Schowek jest pusty."));
        // Only the top left corner of the target counts; the size comes from the clipboard.
        CellPos to = book->first;
        CellPos ignored;
        if (!arg.isEmpty() && !parseRange(arg, to, ignored))
            return refuse(QStringLiteral("Nieprawidłowy adres komórki: ") + arg);
        // Checked before anything is written, so a refused paste changes no cell. Three rows
        // pasted at row 5 end at 5 + 3 - 1 = 7.
        if (to.row + m_clipboard.rows - 1 > MaxRow || to.col + m_clipboard.cols - 1 > MaxCol)
            return refuse(QStringLiteral("Obszar wklejania wykracza poza arkusz."));
        Sheet& sheet = book->workbook.sheet(book->sheet);
        // How far the block travels, negative when it moves up or left. A copy from row 2 pasted
        // at row 5 gives 3, and formulas are moved by the same distance.
        const int rowOffset = to.row - m_clipboard.origin.row;
        const int colOffset = to.col - m_clipboard.origin.col;
        for (int r = 0; r < m_clipboard.rows; ++r)
            for (int c = 0; c < m_clipboard.cols; ++c) {
                // The list runs row by row: with 3 columns, r = 1 and c = 2 give index 5. The copy
                // leaves the clipboard intact for further pastes.
                Cell cell = m_clipboard.cells.at(r * m_clipboard.cols + c);
                if (!cell.formula.isEmpty()) {
                    cell.formula = moveFormula(cell.formula, rowOffset, colOffset);
                    cell.formulaAttributes.clear();
                    cell.kind = Cell::Kind::Empty; // worked out again where it lands
                }
                sheet.setCell(to.row + r, to.col + c, cell);
            }
        // The pasted area becomes the selection, so a following COLUMN.WIDTH or COPY without an
        // address applies to it.
        book->first = to;
        book->last = {to.row + m_clipboard.rows - 1, to.col + m_clipboard.cols - 1};
        return true;
    }
    if (name == QLatin1String("COLUMN.WIDTH")) {
        if (!needBook())
            return false;
        bool ok = false;
        // Only a decimal point is read here; "8,5" is refused, unlike in a typed cell value.
        const double width = arg.trimmed().toDouble(&ok);
        if (!ok || width < 0 || width > 255)
            return refuse(QStringLiteral("Nieprawidłowa szerokość kolumny: ") + arg);
        Sheet& sheet = book->workbook.sheet(book->sheet);
        for (int c = book->first.col; c <= book->last.col; ++c)
            sheet.setColumnWidth(c, width);
        return true;
    }
    if (name == QLatin1String("ERROR"))
        return true; // alerts: nothing here ever asks the user
    if (name == QLatin1String("QUIT")) {
        quit();
        return true;
    }
    return refuse(QStringLiteral("Nieznane polecenie: ") + name);
}

QStringList Session::topics() const
{
    QStringList list;
    for (const Book& b : m_books)
        for (const QString& sheet : b.workbook.sheetNames())
            list.append(u'[' + b.name + u']' + sheet);
    return list;
}

QString Session::activeTopic() const
{
    const Book* book = current();
    return book ? u'[' + book->name + u']' + book->workbook.sheet(book->sheet).name() : QString();
}

bool Session::poke(const QString& text)
{
    Book* book = current();
    if (!m_running || !book)
        return refuse(QStringLiteral("Brak otwartego skoroszytu."));
    writeTyped(book->workbook.sheet(book->sheet), book->first, text);
    return true;
}

QString Session::request(bool* ok) const
{
    const Book* book = current();
    // The flag tells a blank cell from no workbook, as both return an empty text.
    if (ok)
        *ok = m_running && book;
    if (!m_running || !book)
        return QString();
    // A formula entered in this session has no result yet, so it reads as empty text.
    return book->workbook.sheet(book->sheet).cell(book->first.row, book->first.col).displayText();
}

void Session::quit()
{
    // A second call does nothing, so the saved files are not handed on twice.
    if (!m_running)
        return;
    m_running = false;
    m_books.clear();
    m_active = -1;
    m_clipboard = Clipboard();
    // m_saved is left filled, so savedFiles() still answers after the session has ended. The
    // opener's result is not used, and one failure does not stop the rest.
    if (desktopOpener())
        for (const QString& path : m_saved)
            desktopOpener()(path);
}

QStringList Session::bookNames() const
{
    QStringList names;
    for (const Book& b : m_books)
        names.append(b.name);
    return names;
}

const Workbook* Session::book(const QString& name) const
{
    // The returned pointer leads into m_books and holds only until a book is opened or closed, or
    // the session quits.
    for (const Book& b : m_books)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b.workbook;
    return nullptr;
}

QString Session::activeBook() const
{
    const Book* b = current();
    return b ? b->name : QString();
}

QString Session::activeSheet() const
{
    const Book* b = current();
    return b ? b->workbook.sheet(b->sheet).name() : QString();
}

} // namespace xlsx
