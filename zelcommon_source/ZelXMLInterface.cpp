/*
 * Gives the abstract base's virtual destructor its one out-of-line definition.
 */
#include "ZelXMLInterface.h"

ZelXMLInterface::~ZelXMLInterface() = default;
