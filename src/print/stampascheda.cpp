/*
 * Fills the employee card template loaded from the resources. Modello gives it unfilled; Riempi
 * sets a portrait page, puts the photo into the image object and the card's trimmed texts into the
 * memos named after the card's controls, then lays the page out. Every object is looked up by
 * name, so Riempi needs the template that Modello returns.
 */
#include "print/stampascheda.h"

#include "common/testo.h"

using namespace Qt::StringLiterals;

namespace StampaScheda {

Report Modello()
{
    return Report::Carica(u":/print/scheda.json"_s);
}

void Riempi(Report &report, const TSchedaDipendente &scheda, const QImage &foto)
{
    report.ImpostaOrientamento(QPageLayout::Portrait);
    // The photo goes into the image object named imgLogo; the template is given no other image
    // here.
    report.Richiedi<ImmagineReport>(u"imgLogo"_s).SetPicture(foto);

    // The memos are looked up by the card's control names; the template may spell them in
    // another letter case (its languages memo is "txtlingue").
    using S = TSchedaDipendente;
    // Each row pairs a memo name with a pointer to one of the card's QString members, and the loop
    // reads that member from the card passed in. A new card field needs both a row here and a memo
    // of that name in the template.
    static const std::pair<const char16_t *, QString S::*> campi[] = {
        {u"txtDipendente", &S::Dipendente},
        {u"txtSesso", &S::Sesso},
        {u"txtDataNasc", &S::DataNasc},
        {u"txtCittadinanza", &S::Cittadinanza},
        {u"txtLuogoNasc", &S::LuogoNasc},
        {u"txtIndirizzo", &S::Indirizzo},
        {u"txtCitta", &S::Citta},
        {u"txtCap", &S::Cap},
        {u"txtNazione", &S::Nazione},
        {u"txtCodFisc", &S::CodFisc},
        {u"txtCivile", &S::Civile},
        {u"txtPartitaIva", &S::PartitaIva},
        {u"txtStudio", &S::Studio},
        {u"txtLingue", &S::Lingue},
        {u"txtEmail", &S::Email},
        {u"txtTel", &S::Tel},
        {u"txtCel", &S::Cel},
        {u"txtQualifica", &S::Qualifica},
        {u"txtReparto", &S::Reparto},
        {u"txtDisponibilita", &S::Disponibilita},
        {u"txtMansioni", &S::Mansioni},
        {u"txtIban", &S::Iban},
        {u"txtDataAss", &S::DataAss},
        {u"txtRetribuzione", &S::Retribuzione},
        {u"txtNote", &S::Note},
    };
    for (const auto &[nome, membro] : campi)
        report.Richiedi<MemoReport>(QString::fromUtf16(nome)).SetText(Trim(scheda.*membro));

    // Called last, once the orientation, the photo and all 25 texts are in place. Unlike the list
    // prints, no date or progress is passed.
    report.PrepareReport();
}

} // namespace StampaScheda
