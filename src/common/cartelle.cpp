#include "common/cartelle.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &Sostituta()
{
    static QString s;
    return s;
}
} // namespace

namespace Cartelle {

QString Programma()
{
    const QString base = Sostituta().isEmpty() ? QCoreApplication::applicationDirPath() : Sostituta();
    QString p = QDir::toNativeSeparators(QDir::cleanPath(base));
    if (!p.endsWith(QDir::separator()))
        p.append(QDir::separator());
    return p;
}

QString NelProgramma(const QString &nome)
{
    return Programma() + nome;
}

void ImpostaPerProve(const QString &cartella)
{
    Sostituta() = cartella;
}

} // namespace Cartelle
