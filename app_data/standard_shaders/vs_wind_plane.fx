// The wind object's indicator plane: moved by the global wind so that it
// shows what the tree feels.
#include "vs_common_include.fx"

void main()
{
    WriteVaryings(GlobalWind(in_vPosition.xyz), in_vNormal, 1.0);
}
