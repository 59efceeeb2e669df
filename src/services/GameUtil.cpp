// General helpers of the game; filled as features need them.
namespace brixel {}
