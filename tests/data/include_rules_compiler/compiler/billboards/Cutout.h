/*
 * Supplies an empty struct, enough for an include to resolve.
 */
#pragma once

struct Cutout
{
};
