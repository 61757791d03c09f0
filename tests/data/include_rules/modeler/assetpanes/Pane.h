/*
 * Gives its includers one empty struct and pulls in nothing further.
 */
#pragma once

struct Pane
{
};
