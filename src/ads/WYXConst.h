/*
 * Holds compile-time strings and no behaviour. The constants point to string literals, which live
 * as long as the program: callers can keep the pointers, but should compare the text rather than
 * the addresses.
 */
#pragma once
// Ad unit ids (labels of the game's placements; the ad library itself takes no unit id) and the
// publisher's Java class names.
namespace WYX {

class WYXConst {
 public:
  // The four-digit suffixes form one numbering across both kinds of placement: 0001 to 0003 are
  // rewarded, 0004 and 0005 interstitial, 0007 and 0008 rewarded again, 0009 interstitial. No
  // number occurs twice.
  static constexpr const char* reward_dead_unit_id = "M-GameV1-DeadResult-Reward-0001";
  static constexpr const char* reward_revive_unit_id = "M-GameV1-RevivePage-Reward-0002";
  static constexpr const char* reward_collection_unit_id = "M-GameV1-PropCollection-Reward-0003";
  static constexpr const char* reward_breakThrFail_unit_id = "M-GameV1-BreakThrFail-Reward-0007";
  static constexpr const char* reward_level_success_result_unit_id =
      "M-GameV1-Level-SuccessResult-Reward-0008";
  static constexpr const char* interstitial_lose_unit_id = "M-GameV1-GameFail-Inter-0004";
  static constexpr const char* interstitial_level_unit_id = "M-GameV1-BreakThrough-Inter-0005";
  static constexpr const char* interstitial_shop_back_unit_id = "M-GameV1-Level-SuccessResult-Inter-0009";

  // Despite the prefix, each value is a full Java class name, package and class together. Java
  // finds classes by exact name at run time, so a misspelt one still compiles here.
  static constexpr const char* package_ADRewardManager = "com.quillfin.reward.RewardManager";
  static constexpr const char* package_ADReward = "org.orbis.halden.openapi.RewardVideoAd";
  static constexpr const char* package_ADInterstitialManager =
      "com.quillfin.interstitial.InterstitialManager";
  static constexpr const char* package_ADInterstitial = "org.orbis.halden.openapi.InterstitialWrapperAd";
  static constexpr const char* package_BannerManager = "com.quillfin.banner.BannerAdManager";
  static constexpr const char* package_ADNativeManager = "com.quillfin.banner.NativeAdManager";
  static constexpr const char* package_WYXConfig = "com.quillfin.LibConfig";
  static constexpr const char* package_WYXAnalyticsUtil = "com.quillfin.AnalyticsUtil";
  static constexpr const char* package_ADRewardCallback = "org.orbis.halden.openapi.RewardVideoEventListener";
  static constexpr const char* package_ADIntersitialCallback =
      "org.orbis.halden.openapi.InterstitialWrapperEventListener";
  static constexpr const char* package_WYX_JUtil = "com.quillfin.Utils";
};

}  // namespace WYX
