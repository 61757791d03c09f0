/*
 * Holds the shared unwrap settings in a function-local static, built with its defaults on the
 * first call.
 */
#include "node/UnwrapSettings.h"

UnwrapSettings& GetUnwrapSettings()
{
    static UnwrapSettings s_settings;
    return s_settings;
}
