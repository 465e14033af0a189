#pragma once
// Base of the loaders that fill a volume container from outside data.

namespace Tovo::Layers {

class LayerContainer;

class LayerContainerModifier {
public:
  LayerContainerModifier() = default;
  LayerContainerModifier(const LayerContainerModifier&) = delete;
  LayerContainerModifier& operator=(const LayerContainerModifier&) = delete;

  /// Fills the container; false when no volume was built.
  virtual bool Execute(LayerContainer* container) = 0;
  virtual ~LayerContainerModifier() = default;
};

} // namespace Tovo::Layers
