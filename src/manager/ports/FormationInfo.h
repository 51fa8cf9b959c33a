#pragma once
// What the sound manager needs of the line-ups: the type of the line-up window opened
// last (`FormationData.type`), which picks the arena music for a fight.
namespace manager::ports {

class FormationInfo {
 public:
  static constexpr int kFormationTypeSingleArenaAct = 2;
  static constexpr int kFormationTypeSingleArenaDef = 3;

  virtual ~FormationInfo() = default;
  // 0 while no line-up window has been opened.
  virtual int type() const = 0;
};

class MemoryFormationInfo final : public FormationInfo {
 public:
  int type() const override { return type_; }
  void setType(int t) { type_ = t; }

 private:
  int type_ = 0;
};

FormationInfo& formationInfo();

}  // namespace manager::ports
