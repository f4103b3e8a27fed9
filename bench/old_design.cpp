#include "old_design.h"

#include <QHash>

namespace OldDesign {

QString figure(const QString &row)
{
    static const QHash<QString, QString> figures{};
    return figures.value(row);
}

} // namespace OldDesign
