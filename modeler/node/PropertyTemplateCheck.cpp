/*
 * Returns silently when the two counts agree; otherwise control never comes back to the caller.
 */
#include "node/PropertyTemplateCheck.h"

#include "HostConsole.h"

#include <cstdlib>

void RequireMatchingPropertyOrder(HostConsole& console, const char* pClassLabel, const char* pNodeName,
                                  size_t nRecordCount, size_t nOrderCount)
{
    if (nRecordCount == nOrderCount)
        return;
    // A null name prints as empty text, since %s must not receive null.
    ZelPrintf(&console,
              "<alert>[INTERNAL ERROR - %s]%s template does not have matching property order and property record "
              "vectors.\n",
              pNodeName != nullptr ? pNodeName : "", pClassLabel != nullptr ? pClassLabel : "");
    std::exit(-1);
}
