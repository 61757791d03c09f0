/*
 * Supplies an empty class, enough for an include to resolve.
 */
#pragma once

class Writer
{
};
