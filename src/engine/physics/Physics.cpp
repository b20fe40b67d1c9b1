// Rays and ray casts. Bullet's ray test loses precision over very long rays, so an unlimited
// cast is capped at a length far beyond any scene.
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace ostrel {

namespace {
constexpr float kLongestRay = 1e5f;

// Keeps the nearest hit as its base does, plus the compound child it fell on, which Raycast needs
// to name the collider.
struct NearestHit : btCollisionWorld::ClosestRayResultCallback {
  uint32_t layerMask;
  int child = -1;
  NearestHit(const btVector3& from, const btVector3& to, uint32_t mask)
      : ClosestRayResultCallback(from, to), layerMask(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* body = o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
    // Only the layer decides, so trigger bodies are hit too. A body on layer 3 passes when the
    // mask has bit 3 (value 8) set.
    return body && (layerMask >> (body->object().layer() & 31) & 1u);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // A farther hit must not reach the line that stores the child, or the child would no longer
    // belong to the hit point kept by the base.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    // Compound children report their index as the "triangle".
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};
}  // namespace

Ray::Ray(glm::vec3 o, glm::vec3 d) : origin(o), direction(0) {
  float len = glm::length(d);
  // A zero, NaN or infinite length leaves the direction zero, which Raycast answers with no hit.
  if (std::isfinite(len) && len > 0) direction = d / len;
}

Transform* RaycastHit::transform() const {
  return collider ? &collider->transform() : nullptr;
}
SceneObject* RaycastHit::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  hit = RaycastHit{};
  // Written as a negation so that NaN is refused too; infinity passes and is capped below.
  if (!(maxDistance > 0) || layerMask == 0 || ray.direction == glm::vec3(0)) return false;
  if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z))
    return false;
  PhysicsWorld& w = PhysicsWorld::Get();
  // Bodies moved or changed since the last step must be up to date before the ray is tested.
  w.SyncAll();
  btDiscreteDynamicsWorld* world = w.dynamics();
  if (!world) return false;
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBullet(ray.origin), to = ToBullet(ray.GetPoint(length));
  NearestHit cb(from, to, layerMask);
  world->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  auto* body = static_cast<PhysicsBody*>(cb.m_collisionObject->getUserPointer());
  hit.collider = body->ColliderAt(cb.child);
  if (!hit.collider) return false;
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.point = FromBullet(cb.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(cb.m_hitNormalWorld));
  // The fraction is of the capped length, not of maxDistance: with an infinite maxDistance, 0.0002
  // gives 0.0002 * 1e5 = 20.
  hit.distance = cb.m_closestHitFraction * length;
  return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace ostrel
