/*
 * Makes Italian for Italy the default locale, with digit grouping turned off.
 */
#include "services/formati.h"

#include <QLocale>

void ImpostaFormati()
{
    QLocale it(QLocale::Italian, QLocale::Italy);
    it.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(it);
}
