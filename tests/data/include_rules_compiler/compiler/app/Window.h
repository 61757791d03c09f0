/*
 * Gives its includers one empty class and pulls in nothing further.
 */
#pragma once

class Window
{
};
