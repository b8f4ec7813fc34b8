/*
 * Hands out menu access keys in two passes. The first collects the keys the captions already hold,
 * so that an earlier caption cannot take a key a later one has; the second gives each keyless
 * caption its first free character.
 */
#include "mainwindow/AccessKeys.h"

#include <set>

namespace mainwindow {
namespace {

bool qualifies(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('Z'));
}

// The character after a single "&" (a doubled "&&" is a literal ampersand), or a null QChar.
QChar accessKeyOf(const QString& caption) {
    // Stopping one short of the end keeps i + 1 valid and ignores a trailing "&".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Steps over the pair's second "&", so "A&&B" yields no key while "&&&B" yields B.
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

}  // namespace

QStringList withAccessKeys(const QStringList& captions) {
    std::set<QChar> taken;
    for (const QString& caption : captions)
        if (const QChar key = accessKeyOf(caption); !key.isNull()) taken.insert(key);

    QStringList result;
    for (const QString& caption : captions) {
        QString keyed = caption;
        if (caption != QLatin1String("-") && accessKeyOf(caption).isNull()) {
            for (qsizetype i = 0; i < caption.size(); ++i) {
                const QChar c = caption[i];
                if (qualifies(c) && !taken.count(c.toUpper())) {
                    taken.insert(c.toUpper());
                    keyed.insert(i, QLatin1Char('&'));
                    break;
                }
            }
        }
        result << keyed;
    }
    return result;
}

}  // namespace mainwindow
