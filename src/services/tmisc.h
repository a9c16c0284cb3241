#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Hands a document, a web address or a "mailto:" address to the desktop's own program. Fire and
// forget: nothing is reported when nothing can open it.
class TMisc
{
public:
    // Callers wrap paths and addresses in double quotes; the quotes are removed here.
    static void Open(const QString &sCommand);

    // What Open hands to the desktop for `sCommand`: one surrounding pair of double quotes is
    // dropped (quotes inside stay); an absolute path, or any text without a scheme, is a local
    // file; any other text with a scheme ("https:", "mailto:") is an address. Empty for an empty text.
    static QUrl Destinazione(const QString &sCommand);

    // Tests record the exact text passed in instead of opening it; empty restores the desktop.
    using Registratore = std::function<void(const QString &)>;
    static void ImpostaRegistratore(Registratore r);
};
