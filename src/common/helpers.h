#pragma once

#include "common/decimal.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// A text that should have been a number and is not. The command that asked is abandoned and
// the message is shown to the user.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString& text);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Forgiving integer conversion: the number the text begins with, never an error.
int FVal(const QString& text);
inline int IVal(const QString& text)
{
    return FVal(text);
}

// Strict decimal conversion rounded to four places; throws ConversionError.
Decimal CVal(const QString& text);

// Cuts at every delimiter; a trailing delimiter gives a last, empty piece.
QStringList Split(const QString& text, const QString& delimiter);
// Cuts at every first-then-second pair; a trailing pair gives no empty piece.
QStringList SplitW(const QString& text, QChar first, QChar second);

// Appends the extension unless the name already ends in it (case-sensitive).
QString CheckKaku(const QString& name, const QString& extension);
// The text after the last full stop, lower-cased.
QString Kakutyusi(const QString& name);
