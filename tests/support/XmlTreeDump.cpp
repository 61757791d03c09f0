/*
 * Walks a pugixml tree depth first with an explicit stack and appends one line per node in
 * document order. Each popped node is printed, then its children, or the given items at the splice
 * point, go back on the stack one level deeper.
 */
#include "XmlTreeDump.h"

#include <utility>

std::string XmlTreeDump(const pugi::xml_node& top, const pugi::xml_node& spliceAt,
                        const std::vector<const void*>* pItems)
{
    std::string strOut;
    // Without recursion: a hostile text may nest deeply.
    std::vector<std::pair<pugi::xml_node, size_t>> vStack{{top, 0}};
    std::vector<pugi::xml_node> vChildren;
    while (!vStack.empty())
    {
        const auto [node, nDepth] = vStack.back();
        vStack.pop_back();
        strOut += std::to_string(nDepth) + " " + std::to_string(static_cast<int>(node.type())) + " <" +
                  node.name() + "> [" + node.value() + "]";
        for (const pugi::xml_attribute& attribute : node.attributes())
            strOut += std::string(" ") + attribute.name() + "=\"" + attribute.value() + "\"";
        strOut += "\n";
        vChildren.clear();
        if (pItems != nullptr && node == spliceAt)
        {
            for (const void* pItem : *pItems)
                vChildren.emplace_back(static_cast<pugi::xml_node_struct*>(const_cast<void*>(pItem)));
        }
        else
        {
            for (const pugi::xml_node& child : node.children())
                vChildren.push_back(child);
        }
        // Pushed last to first, because the stack gives back the newest entry: children a, b go on
        // as b, a and print as a, b.
        for (auto it = vChildren.rbegin(); it != vChildren.rend(); ++it)
            vStack.emplace_back(*it, nDepth + 1);
    }
    return strOut;
}
