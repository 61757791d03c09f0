#include "settings/CTreeData.h"

#include <QByteArray>
#include <QString>

#include <utility>

const char* const CTreeData::kFormat = "KZ_TREE";

CTreeData::CTreeData(std::vector<CSettingsTree*> trees) : m_vTrees(std::move(trees))
{
    // The format marks the data; the trees travel in the object itself.
    setData(QString::fromLatin1(kFormat), QByteArray());
}

CTreeData::~CTreeData() = default;
