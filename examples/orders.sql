-- Exported from the Orders database
CREATE TABLE "Customers" (
  "CustomerID" INTEGER NOT NULL,
  "CompanyName" VARCHAR(80),
  "PreferredShippingMethodForCustomer" VARCHAR(30),
  "CustomerLoyaltyProgramEnrollmentDate" TIMESTAMP,
  PRIMARY KEY ("CustomerID")
);

CREATE TABLE "OrderDetailsWithExtendedPricingInformation" (
  "OrderID" INTEGER NOT NULL,
  "ProductID" INTEGER NOT NULL,
  "UnitPriceBeforeSeasonalDiscountApplied" DECIMAL(10,2),
  "Quantity" INTEGER,
  PRIMARY KEY ("OrderID", "ProductID")
);

INSERT INTO "Customers" ("CustomerID", "CompanyName", "PreferredShippingMethodForCustomer", "CustomerLoyaltyProgramEnrollmentDate") VALUES (1, 'Alfreds Futterkiste', 'Road', '2019-04-01 00:00:00');
INSERT INTO "Customers" ("CustomerID", "CompanyName", "PreferredShippingMethodForCustomer", "CustomerLoyaltyProgramEnrollmentDate") VALUES (2, 'Bon app', 'Air', NULL);
INSERT INTO "OrderDetailsWithExtendedPricingInformation" ("OrderID", "ProductID", "UnitPriceBeforeSeasonalDiscountApplied", "Quantity") VALUES (10248, 11, 14.00, 12);
INSERT INTO "OrderDetailsWithExtendedPricingInformation" ("OrderID", "ProductID", "UnitPriceBeforeSeasonalDiscountApplied", "Quantity") VALUES (10248, 42, 9.80, 10);
