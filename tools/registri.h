#pragma once

// What the stress and crash tools share: the two record files seen through one small interface,
// and records whose every byte depends on a tag, so that a record cut short or mixed with another
// can never pass for a whole one.

#include "archive/archiviodipendenti.h"
#include "register/registrolavori.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <memory>
#include <optional>

class FileProva
{
public:
    virtual ~FileProva() = default;
    virtual QString Nome() const = 0;
    virtual QString Percorso() const = 0;
    virtual int Dimensione() const = 0;
    virtual QByteArray Codifica(const QString &tag) const = 0;
    virtual std::optional<int> Aggiungi(const QString &tag) = 0;
    virtual bool Riscrivi(int n, const QString &tag) = 0;
    // Every whole record, through the program's own reading (which also plays back a journal
    // left by a stopped save).
    virtual std::optional<QByteArray> LeggiTutto() = 0;

    // The raw length of the file, without opening it the program's way.
    qint64 Lunghezza() const { return QFileInfo(Percorso()).size(); }
};

class ArchivioProva : public FileProva
{
public:
    explicit ArchivioProva(const QString &percorso) : m_archivio(percorso) { }
    QString Nome() const override { return QStringLiteral("archivio"); }
    QString Percorso() const override { return m_archivio.Percorso(); }
    int Dimensione() const override { return ArchivioDipendenti::DimensioneScheda; }
    QByteArray Codifica(const QString &tag) const override { return Scheda(tag).Codifica(); }
    std::optional<int> Aggiungi(const QString &tag) override
    {
        return m_archivio.AggiungiScheda(Scheda(tag));
    }
    bool Riscrivi(int n, const QString &tag) override { return m_archivio.RiscriviScheda(n, Scheda(tag)); }
    std::optional<QByteArray> LeggiTutto() override { return m_archivio.LeggiTutto(); }

    static TSchedaDipendente Scheda(const QString &tag)
    {
        TSchedaDipendente s;
        s.Dipendente = tag;
        s.CodFisc = tag.right(16);
        s.Note = tag.repeated(250 / (tag.size() + 1) + 1).left(250);
        s.Desc03 = tag;
        return s;
    }

private:
    ArchivioDipendenti m_archivio;
};

class RegistroProva : public FileProva
{
public:
    explicit RegistroProva(const QString &percorso) : m_registro(percorso) { }
    QString Nome() const override { return QStringLiteral("registro"); }
    QString Percorso() const override { return m_registro.Percorso(); }
    int Dimensione() const override { return RegistroLavori::DimensioneVoce; }
    QByteArray Codifica(const QString &tag) const override { return Voce(tag).Codifica(); }
    std::optional<int> Aggiungi(const QString &tag) override { return m_registro.Aggiungi(Voce(tag)); }
    bool Riscrivi(int n, const QString &tag) override { return m_registro.Riscrivi(n, Voce(tag)); }
    std::optional<QByteArray> LeggiTutto() override { return m_registro.LeggiDati(); }

    static TSchedaLavoro Voce(const QString &tag)
    {
        TSchedaLavoro v;
        v.Data = tag.right(10);
        v.Attivita = tag;
        v.Luogo = tag;
        v.Orario = tag;
        v.TotOre = tag.right(28);
        return v;
    }

private:
    RegistroLavori m_registro;
};
