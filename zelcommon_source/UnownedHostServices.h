#pragma once

class HostServices;

// The services of code no owner handed any (an object outside a model, a
// model its maker gave none): the registered application's tree-model host
// while there is one, plain ones (PlainHostServices) otherwise, so such code
// reports where it always did and runs headless without an application.
HostServices& UnownedHostServices();
