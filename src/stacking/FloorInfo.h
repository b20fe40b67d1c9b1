#pragma once
// The record of one floor: its objects and markers from the template, and what the game learns
// about it when it is made and when it lands.
#include "platform/Scene.h"
#include "stacking/StackingEnums.h"

struct FloorInfo {
  int _id = 0;
  ostrel::Ref<ostrel::SceneObject> _obj;
  ostrel::Ref<ostrel::SceneObject> _lineObj;
  ostrel::Ref<ostrel::SceneObject> _modelObj;
  ostrel::Ref<ostrel::SceneObject> _goldEffect;
  ostrel::Ref<ostrel::Transform> _topPos;
  ostrel::Ref<ostrel::Transform> _endPos;
  ostrel::Ref<ostrel::Transform> _leftPos;
  ostrel::Ref<ostrel::Transform> _rightPos;
  FloorType floorType = FloorType::Normal;
  float _width = 0;
  float _height = 0;
  bool isDestroy = false;
  bool isDestroyR = false;

  void Describe(ostrel::FieldWriter& out) const;
  void PrefetchHandles() const {
    for (const auto* handle : {&_obj, &_lineObj, &_modelObj, &_goldEffect}) handle->PrefetchForDrop();
    for (const auto* handle : {&_topPos, &_endPos, &_leftPos, &_rightPos}) handle->PrefetchForDrop();
  }
  void DropHandles() {
    for (auto* handle : {&_obj, &_lineObj, &_modelObj, &_goldEffect}) handle->reset();
    for (auto* handle : {&_topPos, &_endPos, &_leftPos, &_rightPos}) handle->reset();
  }
};
