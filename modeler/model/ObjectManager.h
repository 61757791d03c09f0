#pragma once

// The object manager: every generator, link, force object and collision
// object of a model is made here, registered in the model and the things
// that depend on it refreshed. (A node's subtree is deleted beside the
// nodes: node/DeleteSubtree.h.)
//
// A missing model is a programming error: it is asserted, and in builds
// without assertions the factories make nothing and answer null.

class CCollisionObject;
class CForceObject;
class CGenerator;
class CLink;
class CNode;
class CTreeModel;

// A generator of the template node, appended to the model's generators,
// bound to the model's forces and given the asset lists.
CGenerator* CreateGenerator(CTreeModel* pModel, CNode* pTemplate);

// A link from source to target (either may be null), appended last to the
// model's links. A generator has one parent: an older link into the target
// is recorded for undo under "link creation" and deleted with the target's
// nodes first. When the user declines to lose node edits, the old link stays,
// no link is added and the answer is null.
CLink* CreateLink(CTreeModel* pModel, CGenerator* pSource, CGenerator* pTarget);

CCollisionObject* CreateCollisionObject(CTreeModel* pModel);

// A force registered under a model-unique name made from "Force".
CForceObject* CreateForceObject(CTreeModel* pModel);
