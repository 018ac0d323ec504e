#pragma once
// A one-value amount editor of an entry form ("Ed_" + field): a field line edit whose read-only
// state the form can force on top of what its binding decides, so that an approved report or a
// computed total stays read-only whatever state its data set goes through.

#include "platform/ui/FieldBinders.h"

class TPoleKwoty : public ui::FieldLineEdit {
    Q_OBJECT
public:
    explicit TPoleKwoty(QWidget* parent = nullptr);
    ~TPoleKwoty() override;

    void UstawTylkoDoOdczytu(bool tylkoDoOdczytu);
    bool TylkoDoOdczytu() const { return m_tylkoDoOdczytu; }

private:
    bool m_tylkoDoOdczytu = false;
};
