#pragma once

#include <QString>

// The PDF manual "Guida.pdf": a title page and the three help topics, each with its heading.
// Needs a QGuiApplication (fonts). False when the file cannot be written.
bool ScriviGuidaPdf(const QString &percorso);
