#pragma once
// Closing an entry window: the title bar's button (the close event the window manager sends) and
// close() take the window's own road, and what the clerk typed into a grid and has not posted yet
// counts as a change of the report.

class QCloseEvent;
class QDialog;
class QWidget;

// An editable grid of the window holds what was typed and not posted: an editor whose text differs
// from its field, or a record in edit or insert that was changed.
bool OknoMaWpisaneDane(const QWidget* okno);

// Moves the text of every open grid editor of the window into its field; false when a field refused
// it (the refusal was shown, the editor keeps the text).
bool PrzeniesTekstyEdytorow(QWidget* okno);

// The close event of a shown window runs its reject() (Esc's road, with its questions), a failure
// shown rather than thrown through the event loop; the event is accepted only when the window did
// close, so a window that stays keeps its event loop and one that goes can be opened again.
void ZamknijJakWlasnaDroga(QDialog& okno, QCloseEvent* zdarzenie);
