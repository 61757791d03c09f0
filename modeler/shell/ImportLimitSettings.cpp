/*
 * Copies the import limits between the settings store and SImportLimits. Loading overwrites a
 * member only with a usable value, so the caller fills in the defaults first. Both directions
 * share the key constants, and renaming one orphans values already stored.
 */
#include "shell/ImportLimitSettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <cmath>

namespace
{
const QString kFileBytes = QStringLiteral("import/MaxFileBytes");
const QString kVertices = QStringLiteral("import/MaxVertices");
const QString kFaces = QStringLiteral("import/MaxFaces");
const QString kSeconds = QStringLiteral("import/MaxSeconds");

void ReadCount(const QSettings& store, const QString& strKey, uint64_t& nValue)
{
    const QVariant value = store.value(strKey);
    bool bNumber = false;
    const qulonglong nRead = value.toULongLong(&bNumber);
    // An absent key gives an invalid variant and text such as "abc" fails the conversion; either
    // way nValue is kept.
    if (value.isValid() && bNumber)
        nValue = nRead;
}
} // namespace

void LoadImportLimits(const QSettings& store, SImportLimits& limits)
{
    ReadCount(store, kFileBytes, limits.MaxFileBytes);
    ReadCount(store, kVertices, limits.MaxVertices);
    ReadCount(store, kFaces, limits.MaxFaces);
    const QVariant seconds = store.value(kSeconds);
    bool bNumber = false;
    const double fSeconds = seconds.toDouble(&bNumber);
    // Text such as "inf" or "nan" can convert successfully, hence the finite test; zero is
    // accepted.
    if (seconds.isValid() && bNumber && std::isfinite(fSeconds) && fSeconds >= 0.0)
        limits.MaxSeconds = fSeconds;
}

void SaveImportLimits(QSettings& store, const SImportLimits& limits)
{
    // QVariant takes qulonglong directly, whereas uint64_t is a different type on some platforms.
    store.setValue(kFileBytes, qulonglong{limits.MaxFileBytes});
    store.setValue(kVertices, qulonglong{limits.MaxVertices});
    store.setValue(kFaces, qulonglong{limits.MaxFaces});
    store.setValue(kSeconds, limits.MaxSeconds);
}
