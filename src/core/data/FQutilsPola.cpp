#include "core/data/FQutilsPola.h"

#include "platform/db/datasets/DataSet.h"

#include <memory>

namespace {

// What the check keeps: the handler, the data set's own BeforePost and the values of the record as
// they were when its edit began (only a field the user changed is checked, as on typing).
struct StanKwot {
    ZdarzenieWalidacjiPola walidacja;
    db::DataSetEvent poprzedni;
    QVector<QVariant> przed;
    QMetaObject::Connection poczatekEdycji;

    void Zapamietaj(const db::DataSet& zbior)
    {
        przed.clear();
        if (zbior.State() == db::DataSetState::Edit)
            for (int i = 0; i < zbior.FieldCount(); ++i)
                przed.append(zbior.Fields(i).Value());
    }
    ~StanKwot() { QObject::disconnect(poczatekEdycji); }
};

// The BeforePost the check puts in place; it owns the state, so it goes when BeforePost is replaced.
struct SprawdzenieKwot {
    std::shared_ptr<StanKwot> stan;

    void operator()(db::DataSet& zbior) const
    {
        const std::shared_ptr<StanKwot> trzymaj = stan; // a handler may replace BeforePost
        const bool wstawianie = zbior.State() == db::DataSetState::Insert;
        for (int i = 0; i < zbior.FieldCount(); ++i) {
            db::Field& pole = zbior.Fields(i);
            if (pole.DataType() != db::FieldType::Float || pole.Calculated())
                continue;
            const bool ustawione = wstawianie ? !pole.IsNull() : pole.Value() != trzymaj->przed.value(i);
            if (ustawione && trzymaj->walidacja)
                trzymaj->walidacja(pole);
        }
        if (trzymaj->poprzedni)
            trzymaj->poprzedni(zbior);
    }
};

} // namespace

void UstawOnValidateKwot(db::DataSet& zbior, ZdarzenieWalidacjiPola walidacja)
{
    if (const SprawdzenieKwot* sprawdzenie = zbior.BeforePost.target<SprawdzenieKwot>()) {
        if (walidacja) {
            sprawdzenie->stan->walidacja = std::move(walidacja);
        } else {
            db::DataSetEvent poprzedni = sprawdzenie->stan->poprzedni;
            zbior.BeforePost = std::move(poprzedni);
        }
        return;
    }
    if (!walidacja)
        return;
    auto stan = std::make_shared<StanKwot>();
    stan->walidacja = std::move(walidacja);
    stan->poprzedni = zbior.BeforePost;
    stan->Zapamietaj(zbior);
    StanKwot* wskaznik = stan.get();
    stan->poczatekEdycji = QObject::connect(&zbior, &db::DataSet::stateChanged, &zbior,
                                            [wskaznik, &zbior] { wskaznik->Zapamietaj(zbior); });
    zbior.BeforePost = SprawdzenieKwot{std::move(stan)};
}
