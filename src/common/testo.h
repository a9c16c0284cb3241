#pragma once

#include <QString>

// Trimming and case folding as the whole program uses them: trimming removes every leading and
// trailing character whose code is 32 or less (not Unicode whitespace), and case folding touches
// only the letters A to Z, so accented letters keep their case.
QString Trim(const QString &s);
QString MaiuscoleAZ(const QString &s);
QString MinuscoleAZ(const QString &s);
