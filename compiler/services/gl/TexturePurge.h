#pragma once

// Deletes the GL textures of the texture cache that nobody holds any more,
// on the GL context that is current. Without a current context nothing is
// deleted: the unheld entries wait in the cache for a later purge.
void PurgeUnheldTextures();
