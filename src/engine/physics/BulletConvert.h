#pragma once
// The one place where our math types meet Bullet's. Include only from physics .cpp files.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ostrel {

inline btVector3 ToBullet(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 FromBullet(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}

inline btQuaternion ToBullet(glm::quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat FromBullet(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline btTransform ToBullet(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace ostrel
