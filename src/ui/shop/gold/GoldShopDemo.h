#pragma once

// The gold shop's steps of the shop demo: the plain shop, a discount applied,
// a code refused, and the store open for a purchase.
void registerGoldShopDemoSteps();
