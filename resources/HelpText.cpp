#include "resources/HelpText.h"

#include <QFile>

QByteArray HelpPageText()
{
    QFile page(QStringLiteral(":/help/ulvane-help.htm"));
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}
